/*
 * Builds one SDL surface for each (image, transparent) pair the calls use, copied from the running
 * kit's pictures, and Draw replays the calls onto a 32-bit screen surface. The constructor
 * therefore needs the kit started with those images loaded. calls_ is a reference, so the caller's
 * vector must outlive the object.
 */
#include "sdl_draw.h"

#include <SDL.h>
#include <string.h>

SdlFrame::SdlFrame(const std::vector<DrawCall>& calls, int width, int height) : calls_(calls)
{
    // On failure screen_ stays null: ok() is false and Draw is never reached.
    screen_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (screen_ == nullptr) {
        return;
    }
    for (const DrawCall& call : calls) {
        auto key = std::make_pair(call.image, call.transparent);
        const kit::Image* image = kit::FindImage(call.image);
        // Clears, images the kit cannot find, and pairs already built are skipped. Two calls with
        // the same image and transparency share one surface.
        if (call.kind == DrawCall::CLEAR || image == nullptr || tiles_.count(key) != 0) {
            continue;
        }
        SDL_Surface* tile =
            SDL_CreateRGBSurfaceWithFormat(0, image->width, image->height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (tile == nullptr) {
            continue;
        }
        const kit::Picture& picture = *image->picture;
        for (int y = 0; y < image->height; y++) {
            // The copy goes row by row because the surface's pitch can exceed width * 4, and the
            // image is a sub-rectangle of its picture.
            memcpy((char*)tile->pixels + (size_t)y * tile->pitch,
                   picture.pixels.data() + (size_t)(image->y + y) * picture.width + image->x,
                   (size_t)image->width * 4);
        }
        // An opaque draw copies. Pictures with alpha blend, and pictures without it key out black,
        // as the reference does.
        if (!call.transparent) {
            SDL_SetSurfaceBlendMode(tile, SDL_BLENDMODE_NONE);
        } else if (picture.hasAlpha) {
            SDL_SetSurfaceBlendMode(tile, SDL_BLENDMODE_BLEND);
        } else {
            SDL_SetSurfaceBlendMode(tile, SDL_BLENDMODE_NONE);
            SDL_SetColorKey(tile, SDL_TRUE, SDL_MapRGB(tile->format, 0, 0, 0));
        }
        SDL_SetSurfaceRLE(tile, 1);
        tiles_[key] = tile;
    }
    Draw();  // the first blit of each surface encodes its runs
}

SdlFrame::~SdlFrame()
{
    for (auto& tile : tiles_) {
        SDL_FreeSurface(tile.second);
    }
    if (screen_ != nullptr) {
        SDL_FreeSurface(screen_);
    }
}

void SdlFrame::Draw()
{
    for (const DrawCall& call : calls_) {
        if (call.kind == DrawCall::CLEAR) {
            SDL_FillRect(screen_, nullptr, 0);
            continue;
        }
        auto tile = tiles_.find(std::make_pair(call.image, call.transparent));
        if (tile == tiles_.end()) {
            continue;
        }
        // SDL_BlitSurface uses only the x and y of the target rectangle.
        SDL_Rect target = {call.dx, call.dy, 0, 0};
        if (call.kind == DrawCall::IMAGE) {
            SDL_BlitSurface(tile->second, nullptr, screen_, &target);
        } else {
            // SDL cannot mirror; a mirrored part is timed unmirrored.
            SDL_Rect source = {call.sx, call.sy, call.w, call.h};
            // SDL clips the source rectangle to the surface, so parts reaching past the image are
            // cut.
            SDL_BlitSurface(tile->second, &source, screen_, &target);
        }
    }
}
