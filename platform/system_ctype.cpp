// The default character set from the POSIX locale variables. Tests:
// tests/platform/system_ctype_test.cpp, tests/e2e/cases_escapes.py.
#include "platform/system_ctype.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace varn {

namespace {

// The codeset of `locale` with ASCII letters lowered and '-' and '_' dropped, into `out` (room for
// `size` bytes); false when there is no codeset or it does not fit (no known name is that long).
bool normalized_codeset(const char* locale, char* out, std::size_t size) {
  const char* dot = std::strchr(locale, '.');
  if (dot == nullptr) return false;
  std::size_t n = 0;
  for (const char* p = dot + 1; *p != '\0' && *p != '@'; ++p) {
    char c = *p;
    if (c == '-' || c == '_') continue;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (n + 1 >= size) return false;
    out[n++] = c;
  }
  out[n] = '\0';
  return n != 0;
}

// "prefix" followed by one or more decimal digits and nothing else.
bool numbered(const char* name, const char* prefix) {
  std::size_t length = std::strlen(prefix);
  if (std::strncmp(name, prefix, length) != 0 || name[length] == '\0') return false;
  for (const char* p = name + length; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
  }
  return true;
}

bool one_of(const char* name, std::initializer_list<const char*> names) {
  for (const char* candidate : names) {
    if (std::strcmp(name, candidate) == 0) return true;
  }
  return false;
}

}  // namespace

CtypeKind locale_ctype_kind(const char* locale) {
  char codeset[32];
  if (locale == nullptr || !normalized_codeset(locale, codeset, sizeof codeset)) return SJIS;
  if (one_of(codeset, {"utf8"})) return UTF8;
  if (one_of(codeset, {"eucjp"})) return EUC;
  if (one_of(codeset, {"sjis", "shiftjis", "cp932", "windows31j"})) return SJIS;
  if (one_of(codeset, {"ascii", "usascii", "ansix3.41968", "koi8r", "koi8u"}) ||
      numbered(codeset, "iso8859") || (numbered(codeset, "cp125") && std::strlen(codeset) == 6)) {
    return ASCII;
  }
  return SJIS;
}

CtypeKind code_page_ctype_kind(unsigned code_page, unsigned max_char_size) {
  switch (code_page) {
    case 932:
      return SJIS;
    case 65001:
      return UTF8;
    case 20932:
    case 51932:
      return EUC;
    default:
      return max_char_size == 1 ? ASCII : SJIS;
  }
}

#ifndef _WIN32
CtypeKind system_ctype_kind() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return locale_ctype_kind(value);
  }
  return SJIS;
}
#endif

}  // namespace varn
