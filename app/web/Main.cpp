// The web build's entry point: starts the game and hands the frame loop to the browser.
#include "app/web/PageBridge.h"
#include "app/web/WebGame.h"

#include <emscripten.h>
#include <string>

namespace {

void RunAnimationFrame(void* game) {
    static_cast<WebApp::WebGame*>(game)->Frame();
}

} // namespace

int main() {
    // Lives as long as the page: the browser calls into it after main has returned.
    auto* game = new WebApp::WebGame();
    std::string error;
    if (!game->Start(error)) {
        WebApp::PageBridge::Fail(error);
        return 1;
    }
    emscripten_set_main_loop_arg(RunAnimationFrame, game, 0, 1);
    return 0;
}
