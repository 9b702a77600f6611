# Reads layers.txt into `layers` (longest names first) and `allowed_<layer>` (the layer itself
# and those it may include), and gives layer_of(path out). Included by the layer checks.
file(STRINGS ${SOURCE_DIR}/layers.txt rows REGEX "^[a-z/]+:")
set(layers)
foreach(row ${rows})
    string(REGEX MATCH "^([a-z/]+):(.*)$" _ "${row}")
    set(layer ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" allowed)
    separate_arguments(allowed)
    list(APPEND layers ${layer})
    set(allowed_${layer} ${layer} ${allowed})
endforeach()
# Longer names first, so that platform/framework/x.h belongs to platform/framework.
list(SORT layers ORDER DESCENDING)

# The layer of a path inside the tree, or "" when it lies in none.
function(layer_of path out)
    foreach(layer ${layers})
        string(LENGTH "${layer}/" n)
        string(SUBSTRING "${path}" 0 ${n} head)
        if(head STREQUAL "${layer}/")
            set(${out} ${layer} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()
