#pragma once

namespace Lanternfall::Platform {

// How a sign-in kit stand-in answers the requests it is given next.
enum class SignInAnswer { Success, Fail, Cancel };

}  // namespace Lanternfall::Platform
