# -DTAVLIN_SANITIZE=address,undefined  or  -DTAVLIN_SANITIZE=thread
if(TAVLIN_SANITIZE)
  add_compile_options(-fsanitize=${TAVLIN_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${TAVLIN_SANITIZE})
  if(TAVLIN_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()
