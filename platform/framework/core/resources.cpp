#include "platform/framework/core/resources.h"

namespace {

const ResourceTables* g_tables = nullptr;

}  // namespace

void AfxSetResourceTables(const ResourceTables* tables) { g_tables = tables; }

const DialogTemplate* FindDialogTemplate(int id) {
    return g_tables != nullptr ? g_tables->findDialogTemplate(id) : nullptr;
}

const char* LoadResourceString(int id) {
    return g_tables != nullptr ? g_tables->loadString(id) : nullptr;
}

const char* const* FindIconImage(int id, int size) {
    return g_tables != nullptr ? g_tables->findIconImage(id, size) : nullptr;
}
