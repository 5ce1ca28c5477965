# `make package` (or `cmake --build build -t package`): build/vantor_2.2_amd64.deb.
# Its dependencies are those of the shared libraries the executable links,
# found by dpkg-shlibdeps; the menu, MIME and icon caches are refreshed by the
# triggers of the packages that own them, so no maintainer scripts are needed.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantor)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Tarnwell Software")
set(CPACK_PACKAGE_CONTACT "Tarnwell Software <support@tarnwell.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert Photoshop documents into DDS textures with mipmaps")
# CPack puts the summary first and indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tarnwell PSD to DDS turns a Photoshop document (PSD, PSB) into a DirectDraw
Surface texture with a full chain of mipmaps. On the way the picture can be
rotated, resized, flipped, colour-adjusted, framed and watermarked, and the
output is named by a filename mask. One program: a desktop window, and a
console face with the same options for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.tarnwell.example/vantor/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Arial in watermarks resolves to Liberation Sans; the manual opens in the
# browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git" "/build[^/]*/")
include(CPack)
