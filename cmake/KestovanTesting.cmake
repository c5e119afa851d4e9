# kestovan_add_test(NAME SOURCES src... [LIBS lib...] [LABELS label...] [ENV var=value...])
# Every test is a QtTest program run through CTest. Widget tests run on the
# offscreen platform unless they ask for another one in ENV.
function(kestovan_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set(env QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled: ${T_ENV})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" LABELS "${T_LABELS}" TIMEOUT 600)
endfunction()

# kestovan_add_bench(NAME SOURCES src... [LIBS lib...])
function(kestovan_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${B_LIBS})
endfunction()
