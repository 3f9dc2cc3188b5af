// Starts varn.exe with an exact command line, for the end-to-end rows of the Windows build: a
// Windows program splits its raw command line itself, so the rows give it byte for byte.
// Usage: windows_launcher PROGRAM HEX-TAIL. The command line is "varn", then a blank and the
// decoded tail when it is not empty; the standard handles are inherited and the program's exit
// status is returned. Status 125 means the launcher itself failed.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool decode_hex(const char* hex, std::string& out) {
  for (const char* p = hex; *p != '\0'; p += 2) {
    int high = hex_value(p[0]);
    int low = p[1] == '\0' ? -1 : hex_value(p[1]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string tail;
  if (argc != 3 || !decode_hex(argv[2], tail)) {
    std::fputs("usage: windows_launcher PROGRAM HEX-TAIL\n", stderr);
    return 125;
  }
  std::string line = "varn";
  if (!tail.empty()) line += " " + tail;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  // Under a loaded machine wine now and then fails to start a process with an internal error; a
  // second attempt starts it. Any other failure is reported at once.
  DWORD error = 0;
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (CreateProcessA(argv[1], line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &process)) {
      error = 0;
      break;
    }
    error = GetLastError();
    if (error != ERROR_INTERNAL_ERROR) break;
    Sleep(200);
  }
  if (error != 0) {
    std::fprintf(stderr, "windows_launcher: cannot start %s (error %lu)\n", argv[1],
                 static_cast<unsigned long>(error));
    return 125;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 125;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}
