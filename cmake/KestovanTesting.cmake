# kestovan_add_test(NAME SOURCES src... [LIBS lib...] [LABELS label...] [ENV var=value...] [XVFB]
#                   [THREADS])
# Every test is a QtTest program run through CTest. Widget tests run on the
# offscreen platform; an XVFB test runs on the X11 platform of a private
# Xvfb server started for it alone. THREADS marks a test of code that hands
# data between threads: the tsan preset builds and runs those alone.
function(kestovan_add_test name)
  cmake_parse_arguments(T "XVFB;THREADS" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  if(T_THREADS)
    kestovan_mark_threaded(${name})
    list(APPEND T_LABELS threads)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  if(T_XVFB)
    add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp"
                                  $<TARGET_FILE:${name}>)
    set(env QT_QPA_PLATFORM=xcb)
    list(APPEND T_LABELS xvfb)
  else()
    add_test(NAME ${name} COMMAND ${name})
    set(env QT_QPA_PLATFORM=offscreen)
  endif()
  # The texts as written, in Polish, whatever the language of the desktop
  # running the tests; a test of the translations sets its own.
  list(APPEND env DBUS_SESSION_BUS_ADDRESS=disabled: LANGUAGE=pl ${T_ENV})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" LABELS "${T_LABELS}" TIMEOUT 600
                                          SKIP_RETURN_CODE 77)
endfunction()

# Collects the tests of threaded code into the target thread_tests, which the
# tsan preset builds instead of the whole tree.
add_custom_target(thread_tests)
function(kestovan_mark_threaded name)
  add_dependencies(thread_tests ${name})
endfunction()

# kestovan_add_bench(NAME SOURCES src... [LIBS lib...])
function(kestovan_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${B_LIBS})
endfunction()
