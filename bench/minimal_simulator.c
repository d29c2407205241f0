/* The least a simulator of this command format can do, as a yardstick for turing-grade's steps:
 * states numbered as read, a dense table of states x 256 letters, a tape that grows to the right,
 * no checks. Reads src.txt and input.txt like turing, prints the steps, the head and the count of
 * cells that are not blank.
 *
 * Usage: minimal_simulator DIRECTORY */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kStates = 64, kNameLength = 32 };

static char names[kStates][kNameLength];
static int state_count;

static int state_of(const char *name) {
  for (int s = 0; s < state_count; ++s)
    if (strcmp(names[s], name) == 0) return s;
  strcpy(names[state_count], name);
  return state_count++;
}

struct Entry {
  int next; /* -1: no command */
  char action;
};
static struct Entry table[kStates][256];

int main(int argc, char **argv) {
  if (argc != 2) return 2;
  char path[4096];
  snprintf(path, sizeof path, "%s/src.txt", argv[1]);
  FILE *src = fopen(path, "r");
  if (src == NULL) return 2;
  for (int s = 0; s < kStates; ++s)
    for (int l = 0; l < 256; ++l) table[s][l].next = -1;
  state_of("00");
  char line[256];
  while (fgets(line, sizeof line, src) != NULL) {
    line[strcspn(line, "\n")] = '\0';
    if (line[0] == '\0' || strncmp(line, "//", 2) == 0) continue;
    char *state = strtok(line, ",");
    char *rest = state + strlen(state) + 1; /* the letters may be blanks: no strtok for them */
    const unsigned char read = (unsigned char)rest[0];
    const char write = rest[2];
    const char *next = rest + 4;
    struct Entry *entry = &table[state_of(state)][read];
    if (entry->next < 0) {
      entry->next = state_of(next);
      entry->action = write;
    }
  }
  fclose(src);

  snprintf(path, sizeof path, "%s/input.txt", argv[1]);
  FILE *input = fopen(path, "r");
  if (input == NULL) return 2;
  size_t capacity = 1 << 16, length = 0;
  char *tape = malloc(capacity);
  int byte;
  while ((byte = fgetc(input)) != EOF && byte != '\n') tape[length++] = (char)byte;
  fclose(input);
  size_t head = length;
  tape[length++] = ' ';

  unsigned long long steps = 0;
  int state = 0;
  for (;;) {
    const struct Entry entry = table[state][(unsigned char)tape[head]];
    if (entry.next < 0) break;
    ++steps;
    if (entry.action == '#') break;
    if (entry.action == '>') {
      if (++head == length) {
        if (length == capacity) tape = realloc(tape, capacity *= 2);
        tape[length++] = ' ';
      }
    } else if (entry.action == '<') {
      if (head > 0) --head;
    } else {
      tape[head] = entry.action;
    }
    state = entry.next;
  }
  size_t marked = 0;
  for (size_t cell = 0; cell < length; ++cell) marked += tape[cell] != ' ';
  printf("%llu steps, head on cell %zu, %zu cells not blank\n", steps, head, marked);
  free(tape);
  return 0;
}
