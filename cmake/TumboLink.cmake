# Links every layer whole, so that the components they register statically
# reach the executable even when nothing names them.
function(tumbo_link_all target)
  target_link_libraries(${target} PRIVATE promo game toolkit engine)
  target_link_options(${target} PRIVATE "LINKER:--whole-archive"
    $<TARGET_FILE:promo> $<TARGET_FILE:game> $<TARGET_FILE:toolkit> $<TARGET_FILE:engine>
    "LINKER:--no-whole-archive")
endfunction()
