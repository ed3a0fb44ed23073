# Links every layer whole, so that the components they register statically
# reach the executable even when nothing names them.
function(tumbo_link_all target)
  target_link_libraries(${target} PRIVATE
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,engine>"
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,toolkit>"
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,game>"
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,promo>")
endfunction()
