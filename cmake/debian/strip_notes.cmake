# Run by CPack on the staged files, after its own strip: drops the sections
# that strip keeps but a Debian package leaves out (the compiler's version
# notes), as Debian's own packaging tools do.
file(GLOB programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*)
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_STRIP} --remove-section=.comment --remove-section=.note
                          ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
