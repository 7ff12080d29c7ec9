// SPDX-License-Identifier: GPL-3.0-or-later
#include "Difficulty.h"

#include <cmath>
#include <cstdio>
#include <limits>

const cDifficultyBand kDifficultyBandTable[kDifficultyBands] = {
    {"Easy", 1.5, 3.5},
    {"Medium", 3.5, 5.5},
    {"Hard", 5.5, 7.5},
    {"Expert", 7.5, 10.0},
};

double RandomPlayerExpectedKeys(const cPositionGraph& graph)
{
    const std::vector<std::uint32_t>& edgeStart = *graph.edgeStart;
    const std::vector<std::uint32_t>& edgeTarget = *graph.edgeTarget;
    const std::vector<std::uint8_t>& solved = *graph.solved;
    const std::size_t count = solved.size();
    if (count == 0) return std::numeric_limits<double>::infinity();
    if (solved[0]) return 0;
    // chance[i]: the chance to solve the level from position i within k
    // presses, for k = 0, 1, ... kRandomAttemptKeys. A key that changes
    // nothing leaves the player where it is. Solved positions keep the
    // chance 1 and dead ones 0, so only the others are stepped.
    std::vector<double> chance(count), next(count);
    std::vector<std::uint32_t> open;
    for (std::uint32_t i = 0; i < count; ++i) {
        chance[i] = next[i] = solved[i] ? 1.0 : 0.0;
        if (!solved[i] && !(graph.dead && (*graph.dead)[i])) open.push_back(i);
    }
    const double pick = 1.0 / kRandomPlayerKeys;
    // Expected presses of one attempt: the sum over k < limit of the chance
    // that the attempt has not ended after k presses.
    double attemptKeys = 0;
    for (int k = 0; k < kRandomAttemptKeys; ++k) {
        attemptKeys += 1.0 - chance[0];
        for (std::uint32_t i : open) {
            const std::uint32_t first = edgeStart[i], last = edgeStart[i + 1];
            double sum = (kRandomPlayerKeys - static_cast<int>(last - first)) * chance[i];
            for (std::uint32_t e = first; e < last; ++e) sum += chance[edgeTarget[e]];
            next[i] = sum * pick;
        }
        chance.swap(next);
    }
    // Attempts until one succeeds are geometric: their expected number is
    // 1 / chance, each costing attemptKeys on average.
    if (chance[0] <= 0) return std::numeric_limits<double>::infinity();
    return attemptKeys / chance[0];
}

double DifficultyFigure(const cDifficultyInputs& inputs)
{
    // A level a random player cannot solve within an attempt is beyond
    // every band; 10^60 presses stands for it.
    const double logKeys = std::isfinite(inputs.expectedKeys) ? std::log10(std::max(1.0, inputs.expectedKeys)) : 60.0;
    const double roads = std::log10(static_cast<double>(std::max<std::uint64_t>(1, inputs.shortestSolutions)));
    const double figure = 0.35 * logKeys + 0.15 * inputs.slides + 0.20 * inputs.switches + 1.0 * inputs.deadShare -
                          0.25 * roads;
    return std::round(std::max(0.0, figure) * 10.0) / 10.0;
}

std::string FormatDifficulty(double figure)
{
    char text[32];
    std::snprintf(text, sizeof text, "difficulty %.1f", figure);
    return text;
}
