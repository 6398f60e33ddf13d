#pragma once

// The one-word names the runs file and the CSV tables give a missing step figure:
// "no-step", "never-reaches-90", "not-settled", "wrapped".

#include <optional>
#include <string>
#include <string_view>

#include "acquisition/StepResponse.h"

const char* GapWord(TStepGap gap);
std::optional<TStepGap> GapOfWord(std::string_view word);

// A figure as those files write it: the shortest number that reads back the same, or its
// gap's word.
std::string FigureWord(const TStepFigure& figure);
// The shortest text that reads back as the same number.
std::string ShortestNumber(double value);
