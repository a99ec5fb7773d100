#pragma once
// Per-class handler tables: an entry maps a sender distributor and a notification id to a
// member function of the table's owner, so that a received notification becomes a call. Each
// receiving class fills its table while it initialises and dispatches from its
// ReceiveNotification, passing on to its base class what the table does not handle (no entry,
// or a method that answered NH_FORWARD_TO_BASE).
//
// A table is used on its owner's thread and takes no lock.
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Notification/NotificationClient.h"
#include "ZRFramework/Notification/NotificationDistributor.h"
#include "ZRFramework/Notification/NotificationID.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/ConstRCPtrArray.h"

namespace ZR {

namespace detail {
// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct NotificationHandlerErrorLines {
  static constexpr int kDisableLookUp = 245;
  static constexpr int kDisableRemove = 246;
  static constexpr int kRestore = 251;
};
}  // namespace detail

// The result of a handler method: NH_FORWARD_TO_BASE when the notification was not handled
// here and goes on to the base class; anything else (handlers answer 1) when it was.
using NHRESULT = int32_t;
inline constexpr NHRESULT NH_FORWARD_TO_BASE = 0;

template <class T>
class LNotificationHandler : public virtual LRefCountedObject {
 public:
  using Method = NHRESULT (T::*)(const NotificationDistributorRCPtr &,
                                 const ConstNotificationRCPtr &);

  // owner is not held: the owner holds the table, and the two form no cycle.
  explicit LNotificationHandler(T *owner) : mOwner(owner) {}

  // Registers the owner with sender for the text (with flags) and adds an entry for (sender,
  // id) unless one exists, whose method then stays; the registration's flags are updated
  // either way. E_INVALIDARG for a null sender, E_FAIL when nothing was registered, else 0.
  ZRRESULT AddHandler(Method method, const NotificationDistributorRCPtr &sender,
                      const wchar_t *text, uint32_t flags = 0) {
    if (sender.IsNull()) return E_INVALIDARG;
    const NotificationID id = mOwner->RegisterNotification(sender, text, flags);
    if (id == nullptr) return E_FAIL;
    mEntries.emplace(KeyOf(sender.Get(), id), method);
    return S_OK;
  }
  ZRRESULT RegisterHandler(Method method, const NotificationDistributorRCPtr &sender,
                           const wchar_t *text, uint32_t flags = 0) {
    return AddHandler(method, sender, text, flags);
  }

  // An entry for notifications handed to the owner directly (a null sender); no registration
  // is made. E_FAIL when the text interns to null, else 0 (an existing entry stays).
  ZRRESULT RegisterHandlerOnReceiver(Method method, const wchar_t *text) {
    const NotificationID id = InternNotificationID(text);
    if (id == nullptr) return E_FAIL;
    mEntries.emplace(KeyOf(nullptr, id), method);
    return S_OK;
  }

  // Removes the entry; true when there was one. The registration with sender stays: callers
  // drop it with LNotificationClient::RemoveRegistration.
  bool RemoveHandler(const NotificationDistributorRCPtr &sender, const wchar_t *text) {
    const NotificationID id = InternNotificationID(text);
    if (id == nullptr) return false;
    return mEntries.erase(KeyOf(sender.Get(), id)) != 0;
  }

  // The entry's method for (sender, id); false when there is none.
  bool FindHandler(const LNotificationDistributor *sender, NotificationID id,
                   Method &method) const {
    const auto found = mEntries.find(KeyOf(sender, id));
    if (found == mEntries.end()) return false;
    method = found->second;
    return true;
  }

  // Calls the entry's method for (sender, the notification's id) on the owner and gives its
  // result; no result when there is no entry (the owner then passes the notification on to its
  // base class, as it does for NH_FORWARD_TO_BASE).
  std::optional<NHRESULT> Dispatch(const NotificationDistributorRCPtr &sender,
                                   const ConstNotificationRCPtr &notification) {
    if (notification.IsNull()) return std::nullopt;
    Method method;
    if (!FindHandler(sender.Get(), notification->GetID(), method)) return std::nullopt;
    return (mOwner->*method)(sender, notification);
  }

  T *GetOwner() const { return mOwner; }
  int32_t GetEntryCount() const { return static_cast<int32_t>(mEntries.size()); }

 protected:
  ~LNotificationHandler() override { mOwner = nullptr; }

 private:
  // Ordered by sender address, then id address, both unsigned.
  using Key = std::pair<uintptr_t, uintptr_t>;
  static Key KeyOf(const LNotificationDistributor *sender, NotificationID id) {
    return {reinterpret_cast<uintptr_t>(sender), reinterpret_cast<uintptr_t>(id)};
  }

  T *mOwner;
  std::map<Key, Method> mEntries;
};

// What a class level's ReceiveNotification asks of its own table, which may not exist yet: true
// when an entry's method took the notification, which then goes no further down to the base
// class; false without a table or an entry, or when the method answered NH_FORWARD_TO_BASE.
template <class T>
bool DispatchAtLevel(const RCPtr<LNotificationHandler<T>> &table,
                     const NotificationDistributorRCPtr &sender,
                     const ConstNotificationRCPtr &notification) {
  if (table.IsNull()) return false;
  const std::optional<NHRESULT> handled = table->Dispatch(sender, notification);
  return handled.has_value() && *handled != NH_FORWARD_TO_BASE;
}

// Silences one entry of a handler table, registration included, for a scope: while it lives,
// the sender's notifications of that id neither reach the owner's method nor count the owner
// among the pool's registrations. The restored registration is a new one, so afterwards the
// owner is the latest registered client for the id and receives first.
template <class T>
class CAutoNotificationDisabler {
 public:
  using HandlerRCPtr = RCPtr<LNotificationHandler<T>>;
  using Method = typename LNotificationHandler<T>::Method;

  // Raises the failed-result error when the table has no entry for (sender, text) or the entry
  // or registration cannot be removed.
  CAutoNotificationDisabler(const HandlerRCPtr &handler, const NotificationDistributorRCPtr &sender,
                            const wchar_t *text)
      : mHandler(handler),
        mSender(sender),
        mID(InternNotificationID(text)),
        mUncaughtAtStart(std::uncaught_exceptions()) {
    if (mHandler.IsNull() || mSender.IsNull() ||
        !mHandler->FindHandler(mSender.Get(), mID, mMethod)) {
      ZR_RAISE_FAILED_RESULT_AT_LINE(E_FAIL, FunctionName("CAutoNotificationDisabler"),
                                     detail::NotificationHandlerErrorLines::kDisableLookUp);
    }
    const NotificationClientRCPtr owner(mHandler->GetOwner());
    const ZRRESULT flagsResult = mSender->GetRegistrationFlags(owner, mID, mFlags);
    if (Failed(flagsResult)) {
      ZR_RAISE_FAILED_RESULT_AT_LINE(flagsResult, FunctionName("CAutoNotificationDisabler"),
                                     detail::NotificationHandlerErrorLines::kDisableLookUp);
    }
    const ZRRESULT removed = owner->RemoveRegistration(mSender, mID);
    if (!mHandler->RemoveHandler(mSender, mID)) {
      ZR_RAISE_FAILED_RESULT_AT_LINE(E_FAIL, FunctionName("CAutoNotificationDisabler"),
                                     detail::NotificationHandlerErrorLines::kDisableRemove);
    }
    if (Failed(removed)) {
      ZR_RAISE_FAILED_RESULT_AT_LINE(removed, FunctionName("CAutoNotificationDisabler"),
                                     detail::NotificationHandlerErrorLines::kDisableRemove);
    }
  }

  // Restores the entry and the registration. A refused registration raises, unless the scope
  // is being left by another exception (raising then would end the program).
  ~CAutoNotificationDisabler() noexcept(false) {
    const ZRRESULT result = mHandler->AddHandler(mMethod, mSender, mID, mFlags);
    if (Failed(result) && std::uncaught_exceptions() <= mUncaughtAtStart) {
      ZR_RAISE_FAILED_RESULT_AT_LINE(result, FunctionName("~CAutoNotificationDisabler"),
                                     detail::NotificationHandlerErrorLines::kRestore);
    }
  }

  CAutoNotificationDisabler(const CAutoNotificationDisabler &) = delete;
  CAutoNotificationDisabler &operator=(const CAutoNotificationDisabler &) = delete;

 private:
  // "ZR::CAutoNotificationDisabler<class ZR::LScrollView>::<function>".
  static std::string FunctionName(const char *function) {
    return "ZR::CAutoNotificationDisabler<" +
           detail::SpellTemplateArguments(TemplateArgText<T>()) + ">::" + function;
  }

  HandlerRCPtr mHandler;
  NotificationDistributorRCPtr mSender;
  NotificationID mID;
  uint32_t mFlags = 0;
  Method mMethod = nullptr;
  int mUncaughtAtStart;
};

}  // namespace ZR
