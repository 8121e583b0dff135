#pragma once

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "compat/mf/MediaFoundation.h"

// The stand-in's own objects behind the interfaces, shared by the writer, which reads
// samples and types it created itself.
namespace compat::mf {

template <typename Interface>
class RefCounted : public Interface {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override {
        const uint32_t left = --references;
        if (left == 0) {
            delete this;
        }
        return left;
    }

private:
    std::atomic<uint32_t> references{1};
};

// One value of an attribute store: the kind it was set as, and the value.
struct AttributeValue {
    enum class Kind { Guid, Uint32, Uint64 } kind = Kind::Uint32;
    GUID guid{};
    uint64_t number = 0;
};

template <typename Interface>
class AttributeStore : public RefCounted<Interface> {
public:
    HRESULT SetGUID(const GUID& key, const GUID& value) override {
        AttributeValue& slot = find(key);
        slot.kind = AttributeValue::Kind::Guid;
        slot.guid = value;
        return S_OK;
    }
    HRESULT SetUINT32(const GUID& key, uint32_t value) override {
        AttributeValue& slot = find(key);
        slot.kind = AttributeValue::Kind::Uint32;
        slot.number = value;
        return S_OK;
    }
    HRESULT SetUINT64(const GUID& key, uint64_t value) override {
        AttributeValue& slot = find(key);
        slot.kind = AttributeValue::Kind::Uint64;
        slot.number = value;
        return S_OK;
    }
    HRESULT GetGUID(const GUID& key, GUID* value) override {
        const AttributeValue* slot = lookUp(key, AttributeValue::Kind::Guid);
        if (slot == nullptr || value == nullptr) {
            return value == nullptr ? E_POINTER : MF_E_ATTRIBUTENOTFOUND;
        }
        *value = slot->guid;
        return S_OK;
    }
    HRESULT GetUINT32(const GUID& key, uint32_t* value) override {
        const AttributeValue* slot = lookUp(key, AttributeValue::Kind::Uint32);
        if (slot == nullptr || value == nullptr) {
            return value == nullptr ? E_POINTER : MF_E_ATTRIBUTENOTFOUND;
        }
        *value = static_cast<uint32_t>(slot->number);
        return S_OK;
    }
    HRESULT GetUINT64(const GUID& key, uint64_t* value) override {
        const AttributeValue* slot = lookUp(key, AttributeValue::Kind::Uint64);
        if (slot == nullptr || value == nullptr) {
            return value == nullptr ? E_POINTER : MF_E_ATTRIBUTENOTFOUND;
        }
        *value = slot->number;
        return S_OK;
    }

private:
    AttributeValue& find(const GUID& key) {
        for (auto& entry : entries) {
            if (entry.first == key) {
                return entry.second;
            }
        }
        entries.emplace_back(key, AttributeValue{});
        return entries.back().second;
    }
    // A value set as another kind is not found, as the platform reports a type mismatch.
    const AttributeValue* lookUp(const GUID& key, AttributeValue::Kind kind) const {
        for (const auto& entry : entries) {
            if (entry.first == key) {
                return entry.second.kind == kind ? &entry.second : nullptr;
            }
        }
        return nullptr;
    }

    std::vector<std::pair<GUID, AttributeValue>> entries;
};

class MemoryBuffer : public RefCounted<IMFMediaBuffer> {
public:
    explicit MemoryBuffer(uint32_t maxLength) : bytes(maxLength) {}

    HRESULT Lock(uint8_t** buffer, uint32_t* maxLength, uint32_t* currentLength) override;
    HRESULT Unlock() override;
    HRESULT SetCurrentLength(uint32_t length) override;

    const uint8_t* data() const { return bytes.data(); }
    uint32_t getCurrentLength() const { return currentLength; }

private:
    std::vector<uint8_t> bytes;
    uint32_t currentLength = 0;
    int locks = 0;
};

class Sample : public RefCounted<IMFSample> {
public:
    ~Sample() override;

    HRESULT AddBuffer(IMFMediaBuffer* buffer) override;
    HRESULT SetSampleTime(int64_t time) override;
    HRESULT SetSampleDuration(int64_t duration) override;

    // The bytes of all buffers in order; only stand-in buffers are accepted.
    std::vector<const MemoryBuffer*> getBuffers() const;
    bool hasTime() const { return timeSet; }
    int64_t getTime() const { return time; }
    int64_t getDuration() const { return duration; }

private:
    std::vector<MemoryBuffer*> buffers;
    int64_t time = 0;
    int64_t duration = 0;
    bool timeSet = false;
};

}  // namespace compat::mf
