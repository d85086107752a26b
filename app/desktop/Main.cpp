// bagdash-desktop: the game window alone, the same as `bagdash play`.
#include "app/desktop/DesktopGame.h"

#ifndef BAGDASH_CONTENT_DIR
#define BAGDASH_CONTENT_DIR "content"
#endif

int main(int argc, char** argv) { return Desktop::RunDesktopGame(argc > 1 ? argv[1] : BAGDASH_CONTENT_DIR); }
