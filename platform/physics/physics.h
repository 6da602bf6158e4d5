#pragma once
// Rigid bodies, box colliders, triggers, contacts and ray casts. See physics_world.h for the step
// and the rules of who hears which event.
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
