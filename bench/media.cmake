# Media engine benchmarks. Their large MP3 files come from tools/make_bench_fixtures.sh.
#   media_bench            render throughput, open and exact duration, seek
#   media_playback_bench   steady playback in real time on SDL's dummy driver (about 30 s)
set(media_bench_fixtures "${PROJECT_SOURCE_DIR}/bench/fixtures")

add_executable(media_bench media_main.cpp media_render.cpp media_open.cpp media_seek.cpp media_bare.cpp)
add_executable(media_playback_bench media_main.cpp media_playback.cpp media_bare.cpp)
foreach(target media_bench media_playback_bench)
  target_link_libraries(${target} PRIVATE media benchmark::benchmark)
  target_compile_definitions(${target} PRIVATE MEDIA_BENCH_FIXTURES="${media_bench_fixtures}")
endforeach()
