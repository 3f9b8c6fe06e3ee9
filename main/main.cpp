// Pelloria's entry point. Until the engine takes over it opens the game's
// 800 x 600 window with a calm backdrop, so `make run` shows the set-up works.

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

std::vector<std::uint32_t> Backdrop() {
    std::vector<std::uint32_t> pixels(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        // A vertical gradient from sky blue to deep blue.
        auto mix = [y](int top, int bottom) { return top + (bottom - top) * y / (kHeight - 1); };
        std::uint32_t colour = (static_cast<std::uint32_t>(mix(0x7E, 0x1B)) << 16) |
                               (static_cast<std::uint32_t>(mix(0xC8, 0x3A)) << 8) |
                               static_cast<std::uint32_t>(mix(0xF0, 0x8C));
        for (int x = 0; x < kWidth; ++x) {
            pixels[y * kWidth + x] = colour;
        }
    }
    return pixels;
}

} // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "pelloria: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Pelloria", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                        SDL_TEXTUREACCESS_STREAMING, kWidth,
                                                        kHeight)
                                    : nullptr;
    if (!texture) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", "Can't create window", nullptr);
        std::fprintf(stderr, "Can't create window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    std::vector<std::uint32_t> pixels = Backdrop();
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kWidth * 4);
    bool running = true;
    while (running) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 10)) {
            running = !(event.type == SDL_QUIT ||
                        (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE));
        }
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
