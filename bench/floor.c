/* The floor of the start-up and memory benchmark (bench/startup_memory.sh): the least an SDL2
 * program with a window can cost. It opens a 1024 x 768 window with SDL's software renderer,
 * clears it and draws one rectangle, and draws again only when an event arrives (it blocks in
 * SDL_WaitEvent), so a still window costs no CPU. Closing the window, SIGINT or SIGTERM end it.
 *
 *   build/default/bench/floor [WIDTHxHEIGHT]
 */

#include <SDL.h>
#include <stdio.h>

int main(int argc, char** argv) {
    int width = 1024, height = 768;
    if (argc > 1 && sscanf(argv[1], "%dx%d", &width, &height) != 2) {
        fprintf(stderr, "usage: floor [WIDTHxHEIGHT]\n");
        return 2;
    }
    /* The window's own pixels, as the app draws them: no other renderer behind the software one. */
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : NULL;
    if (!renderer) {
        fprintf(stderr, "floor: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    int frames = 0;
    SDL_Event event;
    int running = 1;
    while (running) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        SDL_SetRenderDrawColor(renderer, 40, 90, 160, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawColor(renderer, 250, 200, 60, 255);
        const SDL_Rect rect = {w / 4 + (frames % 16), h / 4, w / 2, h / 2};
        SDL_RenderFillRect(renderer, &rect);
        SDL_RenderPresent(renderer);
        ++frames;
        if (!SDL_WaitEvent(&event)) break;
        do {
            if (event.type == SDL_QUIT) running = 0;
        } while (SDL_PollEvent(&event));
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
