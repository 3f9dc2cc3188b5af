# The unit tests of the Windows build: the test files that need neither fork nor other POSIX-only
# services (pipes to a child, rlimits, nftw, mkdtemp, memory streams, setenv) are built and run
# under wine; the others are left out, and the fork-based helpers of tests/common with them. The
# end-to-end tables cover the behaviour those files check through child processes.

# Markers of a test source that cannot build or run on Windows.
set(VARN_POSIX_ONLY_TEST_MARKERS
    "child_process.h" "script_runner.h" "sys/wait.h"
    "sys/resource.h" "ftw.h" "mkdtemp" "fork(" "open_memstream" "setenv")

# varn_keep_windows_tests(list_var): removes from the list the sources that hold a marker.
function(varn_keep_windows_tests list_var)
  set(kept)
  foreach(source ${${list_var}})
    file(READ ${source} text)
    set(portable TRUE)
    foreach(marker ${VARN_POSIX_ONLY_TEST_MARKERS})
      string(FIND "${text}" "${marker}" at)
      if(NOT at EQUAL -1)
        set(portable FALSE)
        break()
      endif()
    endforeach()
    if(portable)
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(${list_var} ${kept} PARENT_SCOPE)
endfunction()
