# Says how many public members of TJGdata and its records the reference
# documents (Doxygen has failed by now on any that is not):
#   cmake -DXML=<doxygen xml folder> -P CountMembers.cmake
file(GLOB compounds ${XML}/class*.xml ${XML}/struct*.xml)
set(members 0)
set(records 0)
foreach(compound ${compounds})
  file(READ ${compound} text)
  if(NOT text MATCHES "<compoundname>(TJGdata|TJww[A-Za-z0-9]+)</compoundname>")
    continue()
  endif()
  math(EXPR records "${records} + 1")
  string(REGEX MATCHALL "<memberdef kind=\"[a-z]+\" id=\"[^\"]*\" prot=\"public\"" found "${text}")
  list(LENGTH found n)
  math(EXPR members "${members} + ${n}")
endforeach()
math(EXPR records "${records} - 1")
message(STATUS "Class reference: ${members} public members of TJGdata and its ${records} records documented")
