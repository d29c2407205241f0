// The YAML reader where turing-import is built without yaml-cpp, as for Windows: there is none.
#include <string_view>

#include "import/formats.h"

namespace foreign {

Machine read_yaml(std::string_view /*text*/) {
  throw FormatError(0,
                    "this build of turing-import reads no YAML files (it was built without "
                    "yaml-cpp); the Linux build reads them");
}

}  // namespace foreign
