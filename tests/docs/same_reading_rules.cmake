# The documents say the same: the README's reading rules and the man page's DATA FILES section
# are the same words (formatting aside), and every example file is described in the examples'
# README and named in the man page.
# cmake -DSOURCE_DIR=<repository> -P same_reading_rules.cmake

# The words of a text, lower case, without punctuation or formatting.
function(words_of text out)
  string(TOLOWER "${text}" text)
  string(REGEX MATCHALL "[a-z0-9]+" tokens "${text}")
  set(${out} "${tokens}" PARENT_SCOPE)
endfunction()

file(READ ${SOURCE_DIR}/README.md readme)
string(REGEX MATCH "<!-- reading rules -->(.*)<!-- end of reading rules -->" found "${readme}")
if(NOT found)
  message(FATAL_ERROR "README.md has no marked reading rules")
endif()
words_of("${CMAKE_MATCH_1}" readme_words)

# The man page's section, its comments left out and its macros' names taken from their lines.
file(STRINGS ${SOURCE_DIR}/packaging/morvik.1.in man_lines)
set(in_section FALSE)
set(man_text "")
foreach(line IN LISTS man_lines)
  if(line MATCHES "^\\.SH ")
    set(in_section FALSE)
    if(line STREQUAL ".SH DATA FILES")
      set(in_section TRUE)
    endif()
  elseif(in_section AND NOT line MATCHES "^\\.\\\\\"")
    string(REGEX REPLACE "^\\.[A-Z]+" "" line "${line}")
    string(APPEND man_text " ${line}")
  endif()
endforeach()
words_of("${man_text}" man_words)

if(NOT readme_words STREQUAL man_words)
  message(FATAL_ERROR "The reading rules differ.\nREADME.md:\n${readme_words}\n"
                      "man page:\n${man_words}")
endif()

file(READ ${SOURCE_DIR}/examples/README.md examples_readme)
file(READ ${SOURCE_DIR}/packaging/morvik.1.in man_page)
file(GLOB examples RELATIVE ${SOURCE_DIR}/examples ${SOURCE_DIR}/examples/*.txt)
foreach(example IN LISTS examples)
  string(FIND "${examples_readme}" "## ${example}" described)
  string(FIND "${man_page}" "${example}" named)
  if(described EQUAL -1 OR named EQUAL -1)
    message(FATAL_ERROR "examples/${example} is not described in examples/README.md "
                        "or not named in the man page")
  endif()
endforeach()
message(STATUS "reading rules the same; ${examples} described")
