#include "engine/ui/hxRegisterCallback.h"

#include "framework/MissingData.h"

#include <memory>
#include <vector>

namespace {

// Deletes the functors still registered when the process ends.
struct Table {
    hxRegisterCallback::Map map;
    std::vector<std::unique_ptr<ThxFunctorBase>> retired; // unregistered while a Run was active
    int running = 0;
    ~Table() {
        for (auto& entry : map)
            delete entry.second;
    }
};

Table& GetTable() {
    static Table table;
    return table;
}

} // namespace

hxRegisterCallback::Map& hxRegisterCallback::GetMap() { return GetTable().map; }

void hxRegisterCallback::Register(const std::string& name, ThxFunctorBase* functor) {
    std::unique_ptr<ThxFunctorBase> owned(functor);
    if (!functor)
        return;
    auto inserted = GetTable().map.emplace(name, functor);
    if (inserted.second)
        owned.release();
}

void hxRegisterCallback::Unregister(const std::string& name) {
    Table& table = GetTable();
    auto it = table.map.find(name);
    if (it == table.map.end())
        return;
    std::unique_ptr<ThxFunctorBase> functor(it->second);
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
    names_.insert(name);
    hxRegisterCallback::Register(name, functor);
}
