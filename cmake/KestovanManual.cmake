# The manual page kestovan.1, made by help2man from the program's own --help
# and --version, so that it lists exactly the options the program has. It is
# written in English, the language of a Debian system's manual section 1, so
# help2man runs the program under an English locale (it sets LC_ALL, which
# the program's translation follows). Manual pages are installed compressed,
# without a time stamp.
find_program(KESTOVAN_HELP2MAN help2man REQUIRED)
set(KESTOVAN_MANUAL ${CMAKE_CURRENT_BINARY_DIR}/kestovan.1)
add_custom_command(OUTPUT ${KESTOVAN_MANUAL}.gz
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            ${KESTOVAN_HELP2MAN} --no-info --locale=en_US.UTF-8
            --name "mouse benchmark: polling rate, latency, buttons and sensor"
            --include ${CMAKE_CURRENT_LIST_DIR}/kestovan.h2m
            --output ${KESTOVAN_MANUAL} $<TARGET_FILE:kestovan>
    COMMAND gzip -9nf ${KESTOVAN_MANUAL}
    DEPENDS kestovan ${CMAKE_CURRENT_LIST_DIR}/kestovan.h2m
    VERBATIM)
add_custom_target(kestovan_manual ALL DEPENDS ${KESTOVAN_MANUAL}.gz)
install(FILES ${KESTOVAN_MANUAL}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
