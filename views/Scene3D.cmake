# qor_scene3d: what the three-dimensional view computes without OpenGL or the
# toolkit (rotations and the trackball, the camera, the key table, the scene's
# geometry, which of it faces the eye and which cube lies under the pointer),
# so that its tests need no display.
# The OpenGL side (canvases, renderer, windows) is compiled into the GUI
# library, which links this.
set(QOR_SCENE3D_SOURCES
  ${CMAKE_SOURCE_DIR}/views/Rotation3D.cpp
  ${CMAKE_SOURCE_DIR}/views/Camera3D.cpp
  ${CMAKE_SOURCE_DIR}/views/Keys3D.cpp
  ${CMAKE_SOURCE_DIR}/views/SceneGeometry3D.cpp
  ${CMAKE_SOURCE_DIR}/views/SceneView3D.cpp
  ${CMAKE_SOURCE_DIR}/views/ScenePick3D.cpp)
add_library(qor_scene3d STATIC ${QOR_SCENE3D_SOURCES})
target_include_directories(qor_scene3d PUBLIC ${CMAKE_SOURCE_DIR}/views)
target_link_libraries(qor_scene3d PUBLIC qor_engine qor_texfont)
