# The editing wiring of the level scene (input controller, painter, hold menus, HUD undo/redo, cameras).
# Included from this folder's CMakeLists.txt.
add_library(scenes_playlevel_editing ${CMAKE_CURRENT_LIST_DIR}/Editing.cpp)
target_link_libraries(scenes_playlevel_editing PUBLIC engine_core wumpets_options PRIVATE editing_input
  editing_drawing editing_menus editing_camera engine_ui_kit level_play level_gen level_tiles frame_pieces engine_render
  engine_resources engine_ui)
