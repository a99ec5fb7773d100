#pragma once
// Per-class handler tables: an entry maps a sender distributor and a notification id to a
// handler of the table's owner, so that a received notification becomes a call. Each receiving
// class fills its table while it initialises and dispatches from its ReceiveNotification,
// passing on to its base class what the table does not handle (no entry, or a handler that
// answered NH_FORWARD_TO_BASE).
//
// A handler is one of:
// - a handler method: NHRESULT (T::*)(sender, notification), the classic form, whose result
//   decides whether the base class sees the notification too;
// - any other member function of T (or of a base of T) taking (sender, notification), or
//   nothing at all;
// - a lambda or other callable taking (sender, notification), or nothing at all.
// A handler taking (sender, notification) returns NHRESULT, or nothing for "handled". A
// handler taking nothing always handles the notification: whatever it returns (a result code
// of its own, say) is dropped, so that a button's "NID_LEFT_CLICK" can go straight to the
// method that does the work. A lambda captures the owner as a plain `this`, never as a counted
// reference: the owner holds its table, and a counted reference in an entry would keep the
// owner alive for ever.
//
// A table is used on its owner's thread and takes no lock.
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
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

namespace detail {
// Member functions are called on the owner; every other callable on its own.
template <class F, class T, class... Args>
inline constexpr bool kHandlerCallableWith =
    std::is_member_function_pointer_v<std::decay_t<F>>
        ? std::is_invocable_v<std::decay_t<F> &, T &, Args...>
        : std::is_invocable_v<std::decay_t<F> &, Args...>;

template <class F, class T>
inline constexpr bool kHandlerTakesNotification =
    kHandlerCallableWith<F, T, const NotificationDistributorRCPtr &,
                         const ConstNotificationRCPtr &>;

template <class F, class T>
inline constexpr bool kHandlerTakesNothing = kHandlerCallableWith<F, T>;

// Calls a handler in the form it takes: a member function on the owner, with (sender,
// notification) when it takes them, else with nothing.
template <class F, class T>
decltype(auto) CallHandler(F &handler, T &owner, const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) {
  if constexpr (std::is_member_function_pointer_v<F>) {
    if constexpr (kHandlerTakesNotification<F, T>) {
      return std::invoke(handler, owner, sender, notification);
    } else {
      return std::invoke(handler, owner);
    }
  } else if constexpr (kHandlerTakesNotification<F, T>) {
    return std::invoke(handler, sender, notification);
  } else {
    return std::invoke(handler);
  }
}
}  // namespace detail

// What a table's entry may call for an owner of class T (see the top of this file).
template <class F, class T>
concept NotificationHandlerFor =
    detail::kHandlerTakesNotification<F, T> || detail::kHandlerTakesNothing<F, T>;

template <class T>
class LNotificationHandler : public virtual LRefCountedObject {
 public:
  using Method = NHRESULT (T::*)(const NotificationDistributorRCPtr &,
                                 const ConstNotificationRCPtr &);

  // One entry's handler. Copies share one callable, so that a lambda's captured state is one
  // state however often the entry is looked up, silenced and restored.
  class Entry {
   public:
    Entry() = default;
    // A handler method is an entry as it stands (no allocation, no indirection).
    Entry(Method method) : mMethod(method) {}
    template <class F>
      requires NotificationHandlerFor<F, T>
    explicit Entry(F &&handler)
        : mCall(std::make_shared<CallOf<std::decay_t<F>>>(std::forward<F>(handler))) {}

    NHRESULT operator()(T &owner, const NotificationDistributorRCPtr &sender,
                        const ConstNotificationRCPtr &notification) const {
      if (mMethod != nullptr) return (owner.*mMethod)(sender, notification);
      return mCall->Run(owner, sender, notification);
    }

   private:
    struct Call {
      virtual ~Call() = default;
      virtual NHRESULT Run(T &owner, const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) = 0;
    };
    template <class F>
    struct CallOf final : Call {
      template <class G>
      explicit CallOf(G &&handler) : mHandler(std::forward<G>(handler)) {}

      NHRESULT Run(T &owner, const NotificationDistributorRCPtr &sender,
                   const ConstNotificationRCPtr &notification) override {
        using Result = decltype(detail::CallHandler(mHandler, owner, sender, notification));
        if constexpr (!detail::kHandlerTakesNotification<F, T> || std::is_void_v<Result>) {
          static_cast<void>(detail::CallHandler(mHandler, owner, sender, notification));
          return 1;
        } else {
          static_assert(std::is_same_v<std::remove_cvref_t<Result>, NHRESULT>,
                        "a handler taking (sender, notification) returns NHRESULT or nothing");
          return detail::CallHandler(mHandler, owner, sender, notification);
        }
      }

      F mHandler;
    };

    Method mMethod = nullptr;
    std::shared_ptr<Call> mCall;
  };

  // owner is not held: the owner holds the table, and the two form no cycle.
  explicit LNotificationHandler(T *owner) : mOwner(owner) {}

  // Registers the owner with sender for the text (with flags) and adds an entry for (sender,
  // id) unless one exists, whose handler then stays; the registration's flags are updated
  // either way. E_INVALIDARG for a null sender, E_FAIL when nothing was registered, else 0.
  ZRRESULT AddHandler(Method method, const NotificationDistributorRCPtr &sender,
                      const wchar_t *text, uint32_t flags = 0) {
    return AddEntry(Entry(method), sender, text, flags);
  }
  template <class F>
    requires NotificationHandlerFor<F, T>
  ZRRESULT AddHandler(F &&handler, const NotificationDistributorRCPtr &sender,
                      const wchar_t *text, uint32_t flags = 0) {
    return AddEntry(Entry(std::forward<F>(handler)), sender, text, flags);
  }
  ZRRESULT AddHandler(const Entry &entry, const NotificationDistributorRCPtr &sender,
                      const wchar_t *text, uint32_t flags = 0) {
    return AddEntry(entry, sender, text, flags);
  }
  ZRRESULT RegisterHandler(Method method, const NotificationDistributorRCPtr &sender,
                           const wchar_t *text, uint32_t flags = 0) {
    return AddEntry(Entry(method), sender, text, flags);
  }
  template <class F>
    requires NotificationHandlerFor<F, T>
  ZRRESULT RegisterHandler(F &&handler, const NotificationDistributorRCPtr &sender,
                           const wchar_t *text, uint32_t flags = 0) {
    return AddEntry(Entry(std::forward<F>(handler)), sender, text, flags);
  }

  // An entry for notifications handed to the owner directly (a null sender); no registration
  // is made. E_FAIL when the text interns to null, else 0 (an existing entry stays).
  ZRRESULT RegisterHandlerOnReceiver(Method method, const wchar_t *text) {
    return AddReceiverEntry(Entry(method), text);
  }
  template <class F>
    requires NotificationHandlerFor<F, T>
  ZRRESULT RegisterHandlerOnReceiver(F &&handler, const wchar_t *text) {
    return AddReceiverEntry(Entry(std::forward<F>(handler)), text);
  }

  // Removes the entry; true when there was one. The registration with sender stays: callers
  // drop it with LNotificationClient::RemoveRegistration.
  bool RemoveHandler(const NotificationDistributorRCPtr &sender, const wchar_t *text) {
    const NotificationID id = InternNotificationID(text);
    if (id == nullptr) return false;
    return mEntries.erase(KeyOf(sender.Get(), id)) != 0;
  }

  // The entry for (sender, id); false when there is none.
  bool FindHandler(const LNotificationDistributor *sender, NotificationID id,
                   Entry &entry) const {
    const auto found = mEntries.find(KeyOf(sender, id));
    if (found == mEntries.end()) return false;
    entry = found->second;
    return true;
  }
  bool HasHandler(const LNotificationDistributor *sender, NotificationID id) const {
    return mEntries.find(KeyOf(sender, id)) != mEntries.end();
  }

  // Calls the entry's handler for (sender, the notification's id) and gives its result; no
  // result when there is no entry (the owner then passes the notification on to its base
  // class, as it does for NH_FORWARD_TO_BASE).
  std::optional<NHRESULT> Dispatch(const NotificationDistributorRCPtr &sender,
                                   const ConstNotificationRCPtr &notification) {
    if (notification.IsNull()) return std::nullopt;
    const auto found = mEntries.find(KeyOf(sender.Get(), notification->GetID()));
    if (found == mEntries.end()) return std::nullopt;
    // The handler may remove its own entry, or its owner may drop this table, while it runs:
    // the copy keeps what the handler captured alive until it returns, and nothing of the
    // table is touched after the call.
    const Entry entry = found->second;
    return entry(*mOwner, sender, notification);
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

  ZRRESULT AddEntry(const Entry &entry, const NotificationDistributorRCPtr &sender,
                    const wchar_t *text, uint32_t flags) {
    if (sender.IsNull()) return E_INVALIDARG;
    const NotificationID id = mOwner->RegisterNotification(sender, text, flags);
    if (id == nullptr) return E_FAIL;
    mEntries.emplace(KeyOf(sender.Get(), id), entry);
    return S_OK;
  }
  ZRRESULT AddReceiverEntry(const Entry &entry, const wchar_t *text) {
    const NotificationID id = InternNotificationID(text);
    if (id == nullptr) return E_FAIL;
    mEntries.emplace(KeyOf(nullptr, id), entry);
    return S_OK;
  }

  T *mOwner;
  std::map<Key, Entry> mEntries;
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
// the sender's notifications of that id neither reach the owner's handler nor count the owner
// among the pool's registrations. The restored registration is a new one, so afterwards the
// owner is the latest registered client for the id and receives first.
template <class T>
class CAutoNotificationDisabler {
 public:
  using HandlerRCPtr = RCPtr<LNotificationHandler<T>>;
  using Method = typename LNotificationHandler<T>::Method;
  using Entry = typename LNotificationHandler<T>::Entry;

  // Raises the failed-result error when the table has no entry for (sender, text) or the entry
  // or registration cannot be removed.
  CAutoNotificationDisabler(const HandlerRCPtr &handler, const NotificationDistributorRCPtr &sender,
                            const wchar_t *text)
      : mHandler(handler),
        mSender(sender),
        mID(InternNotificationID(text)),
        mUncaughtAtStart(std::uncaught_exceptions()) {
    if (mHandler.IsNull() || mSender.IsNull() ||
        !mHandler->FindHandler(mSender.Get(), mID, mEntry)) {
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
    const ZRRESULT result = mHandler->AddHandler(mEntry, mSender, mID, mFlags);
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
  Entry mEntry;
  int mUncaughtAtStart;
};

}  // namespace ZR
