// Compares a rendered frame with its stored reference, within a tolerance, for the golden tests.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/Render.h"

namespace golden {

// A pixel differs when any channel is off by more than `channel`. The image fails when more
// than `differingShare` of its pixels differ (a moved edge, a lost object) or when its mean
// channel error exceeds `meanError` (a tint too faint for the per-pixel test).
struct Tolerance {
    int channel = 24;
    double differingShare = 0.005;
    double meanError = 1.0;
};

struct Comparison {
    bool sameSize = false;
    long long differing = 0;  // pixels past the channel tolerance
    double share = 0.0;       // differing / all pixels
    double mean = 0.0;        // mean absolute channel error, 0 … 255
    int worst = 0;            // largest channel error
    bool passed = false;
    std::string summary;      // one line for the test log
    engine::PixelImage diff;  // the actual image greyed, differing pixels in red
};

Comparison compare(const engine::PixelImage& reference, const engine::PixelImage& actual, const Tolerance& tol = {});

// RGB from a PNG file (any channel count); nullopt with `error` naming the file.
std::optional<engine::PixelImage> readPng(const std::filesystem::path& file, std::string& error);

}  // namespace golden
