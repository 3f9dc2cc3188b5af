// The character set the system asks for when the command line names none: on POSIX the locale's
// codeset, on Windows the ANSI code page. Defined in platform/system_ctype.cpp (and, for Windows,
// system_ctype_windows.cpp); tests: tests/platform/system_ctype_test.cpp,
// tests/platform/code_page_ctype_test.cpp, tests/e2e/cases_escapes.py, tests/e2e/cases_windows.py.
#pragma once

#include "charset/ctype.h"

namespace varn {

// The set that locale name `locale` (such as "ja_JP.UTF-8") asks for by its codeset, the part after
// the '.' up to any '@', compared ignoring ASCII case and '-' and '_': UTF-8 or UTF8 gives UTF8;
// EUC-JP or EUCJP gives EUC; SJIS, Shift_JIS, CP932 or Windows-31J gives SJIS; a single-byte
// codeset (ASCII, US-ASCII, ANSI_X3.4-1968, ISO-8859-N, CP125N, KOI8-R, KOI8-U) gives ASCII. Any
// other name, one without a codeset (C, POSIX), or null gives SJIS.
CtypeKind locale_ctype_kind(const char* locale);

// The set that a Windows code page asks for: 932 gives SJIS, 65001 UTF8, 20932 and 51932 EUC; any
// other single-byte code page (`max_char_size` 1) ASCII, and any other SJIS.
CtypeKind code_page_ctype_kind(unsigned code_page, unsigned max_char_size);

// On POSIX the set of the first non-empty of LC_ALL, LC_CTYPE and LANG, as locale_ctype_kind
// reads it, SJIS when none is set; on Windows the set of the ANSI code page (GetACP), as
// code_page_ctype_kind reads it.
CtypeKind system_ctype_kind();

}  // namespace varn
