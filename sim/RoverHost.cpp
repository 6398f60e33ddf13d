#include "sim/RoverHost.h"

struct TRoverHost::Impl {
    TRoverHostOptions Options;
};

TRoverHost::TRoverHost(TRoverHostOptions options) : D(std::make_unique<Impl>()) {
    D->Options = std::move(options);
}
TRoverHost::~TRoverHost() { Stop(); }
bool TRoverHost::Start(std::string* error) {
    if (error != nullptr) {
        *error = "the simulated rover is not built yet";
    }
    return false;
}
void TRoverHost::Stop() {}
std::string TRoverHost::PortName() const { return D->Options.LinkPath; }
