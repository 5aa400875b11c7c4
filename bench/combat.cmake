dungeon_bench(bench_combat SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/FightBench.cpp DEPS dungeon_app)
target_compile_definitions(bench_combat PRIVATE DUNGEON_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
