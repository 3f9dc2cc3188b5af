// system_ctype_kind on Windows: the ANSI code page (GetACP) and its largest character (GetCPInfo).
// Tests: tests/e2e/cases_windows.py (code page 932 and 1252 under wine).
#ifdef _WIN32
#include <windows.h>

#include "platform/system_ctype.h"

namespace varn {

CtypeKind system_ctype_kind() {
  UINT code_page = GetACP();
  CPINFO info;
  unsigned max_char_size = GetCPInfo(code_page, &info) ? info.MaxCharSize : 0;
  return code_page_ctype_kind(code_page, max_char_size);
}

}  // namespace varn
#endif
