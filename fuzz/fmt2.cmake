# libFuzzer targets fuzz_smi, fuzz_krc, fuzz_qly and fuzz_snc (one per reader). Configure the
# whole build with clang and the sanitizers, e.g.
#   CC=clang CXX=clang++ cmake -B build-fuzz -DTONVELLE_BUILD_FUZZERS=ON -DTONVELLE_BUILD_GUI=OFF \
#     -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-sanitize-recover=undefined"
foreach(ext smi krc qly snc)
  add_executable(fuzz_${ext} ${CMAKE_CURRENT_LIST_DIR}/fuzz_fmt2.cpp)
  target_compile_definitions(fuzz_${ext} PRIVATE FUZZ_EXTENSION="${ext}")
  target_link_options(fuzz_${ext} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${ext} PRIVATE tonvelle_core)
endforeach()
