// The character set the system asks for when the command line names none: on POSIX the locale's
// codeset. Defined in platform/system_ctype.cpp; tests: tests/platform/system_ctype_test.cpp and
// tests/e2e/cases_escapes.py.
#pragma once

#include "charset/ctype.h"

namespace varn {

// The set that locale name `locale` (such as "ja_JP.UTF-8") asks for by its codeset, the part after
// the '.' up to any '@', compared ignoring ASCII case and '-' and '_': UTF-8 or UTF8 gives UTF8;
// EUC-JP or EUCJP gives EUC; SJIS, Shift_JIS, CP932 or Windows-31J gives SJIS; a single-byte
// codeset (ASCII, US-ASCII, ANSI_X3.4-1968, ISO-8859-N, CP125N, KOI8-R, KOI8-U) gives ASCII. Any
// other name, one without a codeset (C, POSIX), or null gives SJIS.
CtypeKind locale_ctype_kind(const char* locale);

// The set of the first non-empty of LC_ALL, LC_CTYPE and LANG, as locale_ctype_kind reads it;
// SJIS when none is set.
CtypeKind system_ctype_kind();

}  // namespace varn
