# Test builds run under AddressSanitizer and UndefinedBehaviorSanitizer.
if(RX8C_SANITIZE)
  set(RX8C_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${RX8C_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()
