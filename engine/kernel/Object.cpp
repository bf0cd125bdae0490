#include "engine/kernel/Object.h"

namespace Engine {
namespace {
uint64_t g_nextId = 0;
}

Object::Object() : m_id(++g_nextId), m_alive(std::make_shared<bool>(true)) {}
Object::~Object() { *m_alive = false; }
Object::Object(const Object& other) : m_name(other.m_name), m_id(++g_nextId), m_alive(std::make_shared<bool>(true)) {}
Object& Object::operator=(const Object& other) {
    m_name = other.m_name;
    return *this;
}

}  // namespace Engine
