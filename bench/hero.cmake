dungeon_bench(bench_hero
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/HeroSaveBench.cpp
  DEPS game_hero game_shell)
target_compile_definitions(bench_hero PRIVATE DUNGEON_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
