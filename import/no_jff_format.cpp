// The .jff reader where turing-import is built without pugixml, as for Windows: there is none.
#include <string_view>

#include "import/formats.h"

namespace foreign {

Machine read_jff(std::string_view /*text*/) {
  throw FormatError(0,
                    "this build of turing-import reads no .jff files (it was built without "
                    "pugixml); the Linux build reads them");
}

}  // namespace foreign
