# The drive, folder and file list boxes, on folder trees the tests make themselves.
tunewhirl_add_test(listbox_tests QT
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/listboxes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dirlistbox_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/drivelistbox_test.cpp
  LIBS forms)
