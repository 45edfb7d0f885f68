#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "puzzle/program/ProgramInfo.h"
#include "puzzle/sim/WumpetControllerForLevel.h"

namespace simcli {

// {"step":k,"won":W,"things":[...]}: every part in step order with its current cell and state.
std::string RunLine(int32_t step, const Assets::Scripts::WumpetLogic::WumpetControllerForLevel& controller);

// {"op":...,"cursor":C,"steps":[...],"draw":[...]}: the program after one edit.
std::string EditLine(std::string_view op,
                     const std::optional<Assets::Scripts::WumpetCommon::Collections::CursorState>& cursor,
                     const Assets::Scripts::WumpetCommon::Collections::ProgramInfo& program);

}  // namespace simcli
