#include "engine/ui/hxRegisterCallback.h"

#include "framework/MissingData.h"

#include <memory>
#include <vector>

namespace {

// The functors still registered go when the process ends.
struct Table {
    hxRegisterCallback::Map map;
    std::vector<std::unique_ptr<ThxFunctorBase>> retired; // unregistered while a Run was active
    int running = 0;
};

Table& GetTable() {
    static Table table;
    return table;
}

} // namespace

hxRegisterCallback::Map& hxRegisterCallback::GetMap() { return GetTable().map; }

bool hxRegisterCallback::Register(const std::string& name, ThxFunctorBase* functor) {
    std::unique_ptr<ThxFunctorBase> owned(functor);
    if (!owned)
        return false;
    // A name already taken keeps its functor; the new one goes with owned.
    auto slot = GetTable().map.try_emplace(name);
    if (!slot.second)
        return false;
    slot.first->second = std::move(owned);
    return true;
}

void hxRegisterCallback::Unregister(const std::string& name) {
    Table& table = GetTable();
    auto it = table.map.find(name);
    if (it == table.map.end())
        return;
    std::unique_ptr<ThxFunctorBase> functor = std::move(it->second);
    table.map.erase(it);
    if (table.running > 0)
        table.retired.push_back(std::move(functor));
}

void hxRegisterCallback::Run(const std::string& name, void* sender) {
    if (name.empty())
        return;
    Table& table = GetTable();
    auto it = table.map.find(name);
    if (it == table.map.end()) {
        Zestra::ReportMissing(Zestra::MissingKind::kCallback, name);
        return;
    }
    ++table.running;
    it->second->Invoke(sender);
    if (--table.running == 0)
        table.retired.clear();
}

hxCallbackNames::~hxCallbackNames() {
    for (const std::string& name : names_)
        hxRegisterCallback::Unregister(name);
}

void hxCallbackNames::Add(const std::string& name, ThxFunctorBase* functor) {
    // Only a name this object got is its to unregister; a taken one stays with its owner.
    if (hxRegisterCallback::Register(name, functor))
        names_.insert(name);
}
