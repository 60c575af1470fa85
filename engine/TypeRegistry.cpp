/*
 * Looks up the descriptions of component types by registered name or by C++ type, and runs bound
 * handlers. The name map owns the descriptions; the type map, handlers and components point into
 * it, so an entry has to outlive them.
 */
#include "TypeRegistry.h"

namespace cz {

void Handler::operator()(GameObject* item) const {
    if (target && info) info->call(*target, item);
}

const FieldInfo* TypeInfo::field(const std::string& fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const HandlerInfo* TypeInfo::handler(const std::string& handlerName) const {
    for (auto& h : handlers)
        if (h.name == handlerName) return &h;
    return nullptr;
}

std::map<std::string, std::unique_ptr<TypeInfo>>& TypeRegistry::byName() {
    // Built on the first call, so registering during static initialisation works whatever the file
    // order.
    static std::map<std::string, std::unique_ptr<TypeInfo>> m;
    return m;
}

std::map<std::type_index, const TypeInfo*>& TypeRegistry::byType() {
    static std::map<std::type_index, const TypeInfo*> m;
    return m;
}

const TypeInfo* TypeRegistry::find(const std::string& name) {
    auto it = byName().find(name);
    return it == byName().end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::ofComponent(const Component& c) {
    auto it = byType().find(std::type_index(typeid(c)));
    return it == byType().end() ? nullptr : it->second;
}

void TypeRegistry::adopt(Component& c) {
    if (!c.type_) c.type_ = ofComponent(c);
}

}  // namespace cz
