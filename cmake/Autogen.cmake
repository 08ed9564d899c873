# The libraries add their sources from the CMakeLists.txt of their sub-folders. The moc step of
# a target only re-runs when the target's own CMakeLists.txt changes, so a header added in a
# sub-folder would be left out of moc until a clean build. Make the sub-folders' lists count.
function(quvexal_autogen_tracks_subdirs target)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${lists})
endfunction()
