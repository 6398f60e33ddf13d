#include "graph/MyGraph.h"

TMyGraph::TMyGraph(const GraphSettings& settings)
    : SamplePeriod(settings.SamplePeriod), Image(settings.Image), Memo(settings.Memo) {}
void TMyGraph::SetPointCount(int) {}
void TMyGraph::SetTrace1Scale(int) {}
void TMyGraph::SetTrace2Scale(int) {}
void TMyGraph::DrawGrid(bool) {}
void TMyGraph::PutTrace1Sample(int) {}
void TMyGraph::PutTrace2Sample(int) {}
void TMyGraph::UpdateTrigger() {}
void TMyGraph::ShowTriggeredFrame(bool) {}
void TMyGraph::RollFrame(bool) {}
void TMyGraph::DrawFrame(int, bool) {}
void TMyGraph::ArmTrigger() {}
void TMyGraph::UpdateScales() {}
