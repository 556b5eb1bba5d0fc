#include "draw_calls.h"

#include "kit.h"

#include <algorithm>
#include <sstream>

namespace {

uint32_t BlendChannel(uint32_t source, uint32_t target, uint32_t alpha)
{
    uint32_t sum = source * alpha + target * (255 - alpha) + 128;
    return (sum + (sum >> 8)) >> 8;
}

uint32_t Blend(uint32_t source, uint32_t target)
{
    uint32_t alpha = source >> 24;
    if (alpha == 255) {
        return source & 0x00FFFFFFu;
    }
    if (alpha == 0) {
        return target;
    }
    uint32_t red = BlendChannel((source >> 16) & 0xFF, (target >> 16) & 0xFF, alpha);
    uint32_t green = BlendChannel((source >> 8) & 0xFF, (target >> 8) & 0xFF, alpha);
    uint32_t blue = BlendChannel(source & 0xFF, target & 0xFF, alpha);
    return (red << 16) | (green << 8) | blue;
}

// Clips like the kit and writes every pixel at once, in call order.
void Blit(const kit::Image& image, std::vector<uint32_t>* screen, int screenWidth, int screenHeight,
          int dx, int dy, int sx, int sy, int w, int h, bool transparent, bool mirror)
{
    if (w <= 0 || h <= 0) {
        return;
    }
    long long left = sx, top = sy, right = (long long)sx + w, bottom = (long long)sy + h;
    long long targetLeft = dx, targetTop = dy;
    if (top < 0) {
        targetTop -= top;
        top = 0;
    }
    bottom = std::min<long long>(bottom, image.height);
    if (!mirror) {
        if (left < 0) {
            targetLeft -= left;
            left = 0;
        }
        right = std::min<long long>(right, image.width);
    } else {
        if (right > image.width) {
            targetLeft += right - image.width;
            right = image.width;
        }
        left = std::max<long long>(left, 0);
    }
    long long width = right - left, height = bottom - top;
    if (width <= 0 || height <= 0) {
        return;
    }
    long long clipLeft = std::max<long long>(0, -targetLeft);
    long long clipTop = std::max<long long>(0, -targetTop);
    long long clipRight = std::max<long long>(0, targetLeft + width - screenWidth);
    long long clipBottom = std::max<long long>(0, targetTop + height - screenHeight);
    if (clipLeft + clipRight >= width || clipTop + clipBottom >= height) {
        return;
    }
    int columns = (int)(width - clipLeft - clipRight);
    int rowsDrawn = (int)(height - clipTop - clipBottom);
    const kit::Picture& picture = *image.picture;
    for (int row = 0; row < rowsDrawn; row++) {
        const uint32_t* source = picture.pixels.data() +
                                 (size_t)(image.y + top + clipTop + row) * picture.width + image.x;
        uint32_t* target = screen->data() +
                           (size_t)(targetTop + clipTop + row) * screenWidth + targetLeft + clipLeft;
        for (int i = 0; i < columns; i++) {
            uint32_t pixel = mirror ? source[right - 1 - clipLeft - i] : source[left + clipLeft + i];
            target[i] = transparent ? Blend(pixel, target[i]) : (pixel & 0x00FFFFFFu);
        }
    }
}

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

}  // namespace

void PlayOnKit(const DrawCall& call)
{
    switch (call.kind) {
    case DrawCall::CLEAR: ClearDrawTarget(); break;
    case DrawCall::IMAGE: DrawImage(call.dx, call.dy, call.image, call.transparent); break;
    case DrawCall::PART:
        DrawImagePart(call.dx, call.dy, call.sx, call.sy, call.w, call.h, call.image, call.transparent,
                      call.mirror);
        break;
    }
}

void PlayOnReference(const DrawCall& call, std::vector<uint32_t>* screen, int width, int height)
{
    if (call.kind == DrawCall::CLEAR) {
        std::fill(screen->begin(), screen->end(), 0u);
        return;
    }
    const kit::Image* image = kit::FindImage(call.image);
    if (image == nullptr) {
        return;
    }
    if (call.kind == DrawCall::IMAGE) {
        Blit(*image, screen, width, height, call.dx, call.dy, 0, 0, image->width, image->height,
             call.transparent != 0, false);
    } else {
        Blit(*image, screen, width, height, call.dx, call.dy, call.sx, call.sy, call.w, call.h,
             call.transparent != 0, call.mirror != 0);
    }
}

bool TraceImages::Load(const std::vector<std::string>& loadLines)
{
    for (const std::string& line : loadLines) {
        std::vector<std::string> words = Words(line);
        if (words.size() == 5 && words[0] == "LoadImageFile") {
            int handle = LoadImageFile(words[1].c_str(), std::stoi(words[2]));
            if ((handle > 0 ? kit::ImageName(handle) : std::string("-1")) != words[4]) {
                return false;
            }
            handles_[words[1]] = handle;
        } else if (words.size() == 10 && words[0] == "LoadImageTiles") {
            int total = std::stoi(words[2]);
            std::vector<int> tiles((size_t)std::max(total, 0));
            int result = LoadImageTiles(words[1].c_str(), total, std::stoi(words[3]), std::stoi(words[4]),
                                        std::stoi(words[5]), std::stoi(words[6]), tiles.data(),
                                        std::stoi(words[7]));
            if (std::to_string(result) != words[9]) {
                return false;
            }
            for (int i = 0; i < total && result == 0; i++) {
                handles_[words[1] + "#" + std::to_string(i)] = tiles[(size_t)i];
            }
        }
    }
    return true;
}

bool TraceImages::Parse(const std::string& line, DrawCall* call) const
{
    std::vector<std::string> words = Words(line);
    auto handle = [this](const std::string& name) {
        auto found = handles_.find(name);
        return found == handles_.end() ? -1 : found->second;
    };
    *call = DrawCall();
    if (words.size() == 1 && words[0] == "ClearDrawTarget") {
        call->kind = DrawCall::CLEAR;
        return true;
    }
    if (words.size() == 5 && words[0] == "DrawImage") {
        call->kind = DrawCall::IMAGE;
        call->dx = std::stoi(words[1]);
        call->dy = std::stoi(words[2]);
        call->image = handle(words[3]);
        call->transparent = std::stoi(words[4]);
        return true;
    }
    if (words.size() == 10 && words[0] == "DrawImagePart") {
        call->kind = DrawCall::PART;
        call->dx = std::stoi(words[1]);
        call->dy = std::stoi(words[2]);
        call->sx = std::stoi(words[3]);
        call->sy = std::stoi(words[4]);
        call->w = std::stoi(words[5]);
        call->h = std::stoi(words[6]);
        call->image = handle(words[7]);
        call->transparent = std::stoi(words[8]);
        call->mirror = std::stoi(words[9]);
        return true;
    }
    return false;
}
