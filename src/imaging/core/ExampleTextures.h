#pragma once
// The Draw menu's three example textures, drawn here rather than shipped: "Puzzle Pieces",
// "Candy Hearts" and "Triangle Tiles", each a 64 x 64 picture whose right edge continues into its
// left and whose bottom into its top, so that tiling shows no seams.
#include <QImage>

namespace quendra::imaging {

constexpr int kExampleTextureCount = 3;
constexpr int kExampleTextureSide = 64;

// Texture k (0..2); a null picture for any other k. Needs a running QGuiApplication.
QImage makeExampleTexture(int k);

}  // namespace quendra::imaging
