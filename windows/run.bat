@echo off
rem Runs turing.exe, two folders up, on the src.txt and input.txt of this folder. The window
rem stays open until Enter is pressed.
cd /d "%~dp0"
"%~dp0..\..\turing.exe"
